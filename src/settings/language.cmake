quill_portable(${CMAKE_CURRENT_LIST_DIR}/LanguageIni.cpp)
