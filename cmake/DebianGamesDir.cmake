# Run by CPack between its install step and making the Debian package: Debian keeps games in
# /usr/games, while an install into a prefix puts the program in bin/, which is on PATH.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${staged}/bin/mrizkovka")
    message(FATAL_ERROR "the staged package has no usr/bin/mrizkovka to move to usr/games")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/mrizkovka" "${staged}/games/mrizkovka")
file(GLOB left "${staged}/bin/*")
if(NOT left)
    file(REMOVE_RECURSE "${staged}/bin")
endif()
