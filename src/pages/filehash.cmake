quill_portable(${CMAKE_CURRENT_LIST_DIR}/ReportText.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/Report.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportSave.cpp
            ${CMAKE_CURRENT_LIST_DIR}/FileHash.cpp
            ${CMAKE_CURRENT_LIST_DIR}/StringHash.cpp)
# Many files at once on the File Hash page.
quill_win32(${CMAKE_CURRENT_LIST_DIR}/FileSet.cpp)
