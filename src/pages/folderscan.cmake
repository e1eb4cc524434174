quill_portable(FolderScanEntry.cpp)
