quill_portable(${CMAKE_CURRENT_LIST_DIR}/FolderScanEntry.cpp ${CMAKE_CURRENT_LIST_DIR}/FolderScanFeed.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/FolderScanWalk.cpp ${CMAKE_CURRENT_LIST_DIR}/FolderScan.cpp
            ${CMAKE_CURRENT_LIST_DIR}/FolderScanPrefetch.cpp)
