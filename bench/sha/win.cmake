# Digest throughput of every algorithm on every path the processor runs, in
# the 32-bit program's own code, on one in-memory buffer.
add_executable(qs_shaspeed ${CMAKE_CURRENT_LIST_DIR}/win/ShaSpeed.cpp)
quill_windows_exe(qs_shaspeed)
target_link_libraries(qs_shaspeed PRIVATE qcore)
target_link_options(qs_shaspeed PRIVATE -mconsole)
