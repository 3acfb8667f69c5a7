# Run by CPack on the staged files before it packs them: the program goes from usr/bin
# to usr/games, where Debian keeps games.
set(staged ${CPACK_TEMPORARY_DIRECTORY}/usr)
if(EXISTS ${staged}/bin/tarviks-quest)
  file(MAKE_DIRECTORY ${staged}/games)
  file(RENAME ${staged}/bin/tarviks-quest ${staged}/games/tarviks-quest)
  file(GLOB left ${staged}/bin/*)
  if(NOT left)
    file(REMOVE_RECURSE ${staged}/bin)
  endif()
endif()
