# Settings store: the portable boolean rule and the Win32 load/save.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/SettingsBoolean.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/Settings.cpp)
