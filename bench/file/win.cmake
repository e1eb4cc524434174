# Console driver that digests one file with the program's own file code.
add_executable(qs_md5file ${CMAKE_CURRENT_LIST_DIR}/win/md5file.cpp)
quill_windows_exe(qs_md5file)
target_link_libraries(qs_md5file PRIVATE qwin)
target_link_options(qs_md5file PRIVATE -municode -mconsole)
