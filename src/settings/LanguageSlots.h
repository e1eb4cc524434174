// Language slots added after the original list (lng1..lng118). Language files
// written before a slot existed lack it, so every one of these has its
// English text built in (LanguageText), and English.ini and Deutsch.ini carry
// them all. Each feature keeps its slots together in a range of its own.
#pragma once

// The last slot a language file is read for.
inline constexpr int kLastLanguageSlot = 160;

// 119-129: the SHA family (settings check boxes, result labels, verdicts).
// 130-139: the result box (its context menu), and the message of an action
// whose system library cannot be loaded.
inline constexpr int kSlotBoxUndo = 130;
inline constexpr int kSlotBoxCut = 131;
inline constexpr int kSlotBoxCopy = 132;
inline constexpr int kSlotBoxPaste = 133;
inline constexpr int kSlotBoxDelete = 134;
inline constexpr int kSlotBoxSelectAll = 135;
inline constexpr int kSlotLibraryMissing = 136;
// 140-160: free.
