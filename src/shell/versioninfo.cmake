quill_win32(${CMAKE_CURRENT_LIST_DIR}/VersionInfo.cpp)
