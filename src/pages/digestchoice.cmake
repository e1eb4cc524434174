# Which digest algorithms the pages compute besides MD5.
quill_win32(${CMAKE_CURRENT_LIST_DIR}/DigestChoice.cpp)
