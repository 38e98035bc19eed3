# cmake -DSOURCE=dir -DDESTINATION=dir -DGENERATED="dir|dir" -P LinkTree.cmake
# Mirrors a hand-written folder with symbolic links, so that what runs from the build is the source file:
# a level saved there or edited by hand shows on the next run without a rebuild. Folders that build tools
# write into (GENERATED, absolute paths below DESTINATION) and the folders that hold them stay real, and
# only their hand-written files are linked, so nothing the build draws lands in the source tree. A copy
# left by an older build is replaced by its link.
if(NOT IS_DIRECTORY "${SOURCE}")
  return()
endif()
string(REPLACE "|" ";" GENERATED "${GENERATED}")

# Whether a destination path is a generated folder or holds one.
function(holds_generated destination result)
  set(${result} FALSE PARENT_SCOPE)
  foreach(generated ${GENERATED})
    string(FIND "${generated}/" "${destination}/" at)
    if(at EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

function(link_entry source destination)
  if(IS_SYMLINK "${destination}")
    file(READ_SYMLINK "${destination}" target)
    if(target STREQUAL "${source}")
      return()
    endif()
    file(REMOVE "${destination}")  # the link alone, never what it leads to
  elseif(EXISTS "${destination}")
    file(REMOVE_RECURSE "${destination}")
  endif()
  file(CREATE_LINK "${source}" "${destination}" SYMBOLIC)
endfunction()

function(mirror source destination)
  if(IS_SYMLINK "${destination}")
    file(REMOVE "${destination}")
  endif()
  file(MAKE_DIRECTORY "${destination}")
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
  foreach(name ${entries})
    if(name STREQUAL "CMakeLists.txt")
      continue()
    endif()
    holds_generated("${destination}/${name}" real)
    if(real AND IS_DIRECTORY "${source}/${name}")
      mirror("${source}/${name}" "${destination}/${name}")
    else()
      link_entry("${source}/${name}" "${destination}/${name}")
    endif()
  endforeach()
endfunction()

mirror("${SOURCE}" "${DESTINATION}")
