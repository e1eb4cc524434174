# Start-up benchmark: the least program that shows a window like the main
# window, and the driver that starts programs in turn and times them.
add_executable(qs_minimalwindow WIN32 ${CMAKE_CURRENT_LIST_DIR}/win/MinimalWindow.cpp)
quill_windows_exe(qs_minimalwindow)
target_link_options(qs_minimalwindow PRIVATE -municode -mwindows)

add_executable(qs_startbench ${CMAKE_CURRENT_LIST_DIR}/win/StartBench.cpp)
quill_windows_exe(qs_startbench)
target_link_options(qs_startbench PRIVATE -municode -mconsole)
