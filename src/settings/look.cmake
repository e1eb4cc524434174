# The look: the portable choice rules and the Settings page's look list.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/LookChoice.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/Look.cpp)
