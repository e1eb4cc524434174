# Console driver that verifies a checksum list on the File Hash page.
add_executable(qs_listbench ${CMAKE_CURRENT_LIST_DIR}/win/ListBench.cpp)
quill_windows_exe(qs_listbench)
target_link_libraries(qs_listbench PRIVATE qwin)
target_link_options(qs_listbench PRIVATE -municode -mconsole)

# The platform's floor for the same files: open, read, digest, close, nothing else.
add_executable(qs_listfloor ${CMAKE_CURRENT_LIST_DIR}/win/ListFloor.cpp)
quill_windows_exe(qs_listfloor)
target_link_libraries(qs_listfloor PRIVATE qwin)
target_link_options(qs_listfloor PRIVATE -municode -mconsole)
