quill_portable(${CMAKE_CURRENT_LIST_DIR}/LanguageIni.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/Language.cpp)
