# The layers of the program as CMake targets. Each target sees only its own
# folders of src/ and those of the targets it links: pos_expose() links the
# given folders (or single headers) into a directory of the target's own and
# makes that its include directory, so an include that runs up or across
# finds no file and does not build.
function(pos_expose target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(item IN LISTS ARGN)
    get_filename_component(parent ${root}/${item} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${item})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${item} ${root}/${item} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# A static library of every .cpp in the folder that calls it (less `EXCLUDE`),
# seeing that folder and linking the given targets: `LINKS` for its users
# too (a layer whose headers show those layers' types), `PRIVATE_LINKS` for
# itself alone (a front end: what links it sees none of what it uses).
function(pos_folder_library target folder)
  cmake_parse_arguments(arg "" "" "LINKS;PRIVATE_LINKS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(name IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${arg_LINKS})
  endif()
  pos_expose(${target} ${folder})
endfunction()

# Stops the configure step when `target` reaches one of the targets after
# FORBIDDEN through its links, directly or through any layer it links: a
# layer that must not see another (the subsystems and the toolkit) can't
# get it back through a link further down either.
function(pos_forbid_links target)
  cmake_parse_arguments(arg "" "" "FORBIDDEN" ${ARGN})
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current IN_LIST arg_FORBIDDEN)
      message(FATAL_ERROR "${target} reaches ${current} through its links; it must not")
    endif()
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
      if(links)
        list(APPEND pending ${links})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND pending ${interface})
    endif()
  endwhile()
endfunction()
