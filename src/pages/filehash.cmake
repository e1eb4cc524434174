quill_portable(${CMAKE_CURRENT_LIST_DIR}/ReportText.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/Report.cpp)
