quill_portable(FolderScanEntry.cpp)
quill_win32(FolderScanWalk.cpp)
