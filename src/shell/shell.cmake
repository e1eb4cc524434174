# Shell integration and the update check.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/UpdateVerdict.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/UpdateCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/SendTo.cpp
            ${CMAKE_CURRENT_LIST_DIR}/Links.cpp)
# What a start asks for and the hand-over of its arguments to a running window.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/StartCommand.cpp)
# The Explorer context menu per user.
quill_portable(${CMAKE_CURRENT_LIST_DIR}/ContextMenuVerbs.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/ContextMenu.cpp)
