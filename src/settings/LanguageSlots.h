// Language slots added after the original list (lng1..lng118). Language files
// written before a slot existed lack it, so every one of these has its
// English text built in (LanguageText), and English.ini and Deutsch.ini carry
// them all. Each feature keeps its slots together in a range of its own.
#pragma once

#include "platform/LocalText.h"

// The last slot a language file is read for.
inline constexpr int kLastLanguageSlot = 209;

// 119-129: the SHA family: the Settings page's check boxes and their
// heading, and the labels of the result lines after the MD5 line.
inline constexpr int kAlsoSha1Slot = 119;
inline constexpr int kAlsoSha256Slot = 120;
inline constexpr int kAlsoSha512Slot = 121;
inline constexpr int kSha1LineSlot = 122;
inline constexpr int kSha256LineSlot = 123;
inline constexpr int kSha512LineSlot = 124;
inline constexpr int kHashAlgorithmsSlot = 125;
// 130-139: the result box (its context menu), and the message of an action
// whose system library cannot be loaded: texts of the lower layers, which
// name their slots themselves (platform/LocalText.h) and are handed the
// texts through the provider the program sets.
// 140-149: checksum lists: the verdict words, the summary, the messages,
// the save dialog's list types.
inline constexpr int kListOkSlot = 140;
inline constexpr int kListFailedSlot = 141;
inline constexpr int kListMissingSlot = 142;
inline constexpr int kListUnreadableSlot = 143;
inline constexpr int kListSummarySlot = 144;
inline constexpr int kListEmptySlot = 145;
inline constexpr int kListLeftOutSlot = 146;
inline constexpr int kListTypeSlot = 147;
inline constexpr int kListReplaceSlot = 148;
// 150-155: the look: the Settings page's label and its three fixed
// entries, the status line when the saved look cannot be shown at start,
// and the message when a chosen one cannot be shown.
inline constexpr int kLookLabelSlot = 150;
inline constexpr int kLookBuiltInSlot = 151;
inline constexpr int kLookDarkSlot = 152;
inline constexpr int kLookStandardSlot = 153;
inline constexpr int kLookStartFailedSlot = 154;
inline constexpr int kLookChoiceFailedSlot = 155;
// 156-164: free.
// 165-169: what a digest refuses: Compare Hash's message for a pasted text
// that is no digest, and the text shown for a file that changed while it
// was read.
inline constexpr int kPastedDigestRefusedSlot = 165;
inline constexpr int kFileChangedSlot = 166;
// 170-184: where users meet their files: the Explorer context menu's box
// and entries, the clipboard's verdict on File Hash.
inline constexpr int kContextMenuBoxSlot = 170;
inline constexpr int kContextChecksumSlot = 171;
inline constexpr int kContextScanSlot = 172;
inline constexpr int kContextVerifySlot = 173;
inline constexpr int kClipboardMatchSlot = 174;
inline constexpr int kClipboardMismatchSlot = 175;
inline constexpr int kClipboardFileMatchSlot = 176;
// 185-199: what a new user meets: the Folder Scan status while it runs and
// after Stop, and a folder given to File Hash.
inline constexpr int kScanStoppedSlot = 185;
inline constexpr int kScanProgressSlot = 186;
inline constexpr int kFolderGivenToFileHashSlot = 187;
// 205-209: lists of other tools' kinds (SFV): files whose names such a list
// cannot hold.
inline constexpr int kListNamesLeftOutSlot = 205;
