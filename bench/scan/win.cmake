# Console driver that runs the Folder Scan page's Scan on a folder tree.
add_executable(qs_scanbench ${CMAKE_CURRENT_LIST_DIR}/win/ScanBench.cpp)
quill_windows_exe(qs_scanbench)
target_link_libraries(qs_scanbench PRIVATE qwin)
target_link_options(qs_scanbench PRIVATE -municode -mconsole)

# The platform's floor for the same walk: no window, just find, open, read, digest.
add_executable(qs_scanfloor ${CMAKE_CURRENT_LIST_DIR}/win/ScanFloor.cpp)
quill_windows_exe(qs_scanfloor)
target_link_libraries(qs_scanfloor PRIVATE qwin)
target_link_options(qs_scanfloor PRIVATE -municode -mconsole)

# Stop while a large file is being read: the time until the page is idle.
add_executable(qs_scanstop ${CMAKE_CURRENT_LIST_DIR}/win/ScanStopBench.cpp)
quill_windows_exe(qs_scanstop)
target_link_libraries(qs_scanstop PRIVATE qwin)
target_link_options(qs_scanstop PRIVATE -municode -mconsole)
