# The digest on the clipboard, judged on the File Hash page.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/ClipboardDigest.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/ClipboardVerdict.cpp)
