# Console driver timing a change of look of the main window next to one full
# repaint of it, in one run; it also shows the window in a chosen look (for
# screenshots). Quillsum Dark goes into Skins\ beside it.
add_executable(qs_lookswitch ${CMAKE_CURRENT_LIST_DIR}/win/LookSwitchBench.cpp)
quill_windows_exe(qs_lookswitch)
target_link_libraries(qs_lookswitch PRIVATE qwin)
target_link_options(qs_lookswitch PRIVATE -municode -mconsole)
set_property(GLOBAL APPEND PROPERTY QUILL_SKINNED_TARGETS qs_lookswitch)
add_custom_command(TARGET qs_lookswitch POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:qs_lookswitch>/Skins
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/assets/skin/Quillsum Dark.skin"
          $<TARGET_FILE_DIR:qs_lookswitch>/Skins/)
