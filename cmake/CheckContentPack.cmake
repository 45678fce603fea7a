# Run by a build that does not generate the content pack: it stops with a clear message when the
# default build has not finished one in PACK yet (only warns when REQUIRED is off: the fuzz
# targets read no pack).
if(NOT EXISTS "${PACK}/.inputs")
  if(REQUIRED)
    set(level FATAL_ERROR)
  else()
    set(level WARNING)
  endif()
  message(${level} "No finished content pack in ${PACK}: build the default preset first "
                      "(cmake --preset default && cmake --build --preset default)")
endif()
message(STATUS "Using the content pack in ${PACK}, made by the default build")
