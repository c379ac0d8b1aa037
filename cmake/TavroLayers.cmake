# The layers' include folders. Each library publishes only its own folder (or a few files of it):
# users write #include "core/IPlugBase.h", found through a folder in the build tree that links to
# that one source folder and nothing else. A layer can therefore include only what it links, and the
# build refuses an include across layers that the dependencies do not allow.

# tavro_publish(target [INTERFACE] PATHS folder-or-file...): paths relative to the source root.
function(tavro_publish target)
  cmake_parse_arguments(ARG "INTERFACE" "" "PATHS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/published/${target})
  foreach(path IN LISTS ARG_PATHS)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    # A tree configured when this library published its whole folder holds a link to that folder
    # where the files' links now go: links made through it would land in the sources.
    if(IS_SYMLINK ${parent})
      file(REMOVE ${parent})
    endif()
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${path})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
  if(ARG_INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
