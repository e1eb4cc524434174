# The Folder Scan status while a scan runs.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/ScanProgress.cpp)
