# Path boxes: the text as pasted, cleaned to the path it names.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/PastedPath.cpp)
