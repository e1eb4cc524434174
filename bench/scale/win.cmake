# Console driver timing a full repaint of the skinned main window at 150 %
# against the same at 100 %, in one run.
add_executable(qs_scalepaint ${CMAKE_CURRENT_LIST_DIR}/win/ScalePaintBench.cpp)
quill_windows_exe(qs_scalepaint)
target_link_libraries(qs_scalepaint PRIVATE qwin)
target_link_options(qs_scalepaint PRIVATE -municode -mconsole)
set_property(GLOBAL APPEND PROPERTY QUILL_SKINNED_TARGETS qs_scalepaint)
