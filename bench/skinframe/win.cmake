# Console driver timing the skinned main window against the same window
# without the skin, in one run.
add_executable(qs_skinframe ${CMAKE_CURRENT_LIST_DIR}/win/SkinFrameBench.cpp)
quill_windows_exe(qs_skinframe)
target_link_libraries(qs_skinframe PRIVATE qwin)
target_link_options(qs_skinframe PRIVATE -municode -mconsole)
set_property(GLOBAL APPEND PROPERTY QUILL_SKINNED_TARGETS qs_skinframe)
