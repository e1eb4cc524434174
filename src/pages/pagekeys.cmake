# The keyboard of the pages: Enter, Ctrl+Tab and Ctrl+PageDown/PageUp, Escape.
quill_win32(${CMAKE_CURRENT_LIST_DIR}/PageKeys.cpp)
