# Checksum lists: reading them for the File Hash page, writing them from a scan.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/ChecksumList.cpp ${CMAKE_CURRENT_LIST_DIR}/ChecksumListVerdict.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/ChecksumListFiles.cpp)
