quill_portable(${CMAKE_CURRENT_LIST_DIR}/DigestProgress.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/LongDigest.cpp)
