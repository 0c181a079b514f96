# lexivane_add_asset_table(<target> SOURCE_DIR <dir> DEPENDS <files or targets...>
#                          FUNCTION <qualified function name>)
#
# Packs every regular file under SOURCE_DIR into an asset table with the
# generator lexivane_asset_gen, and makes the object library <target> that
# defines `const lexivane::content::AssetTable& <FUNCTION>()`. The table is
# generated again whenever a file named in DEPENDS, a target named in DEPENDS
# or the generator itself changes.
#
# Which table a program serves is chosen where it is linked: the libraries
# declare the function and leave it undefined, and each executable links
# exactly one table library. The objects are always linked, so two tables
# defining one function fail the link instead of one silently winning.
#
# The generated .S file needs the ASM language, enabled by the top-level
# project.

function(lexivane_add_asset_table target)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;FUNCTION" "DEPENDS" ${ARGN})
  if(NOT ARG_SOURCE_DIR OR NOT ARG_FUNCTION)
    message(FATAL_ERROR "lexivane_add_asset_table(${target}): SOURCE_DIR and FUNCTION are required")
  endif()

  # Target names may sit among the files: a target is a dependency by name in
  # add_custom_command's DEPENDS; as a target-level dependency it also orders
  # the build after a target that makes the files without naming them.
  set(file_depends)
  set(target_depends)
  foreach(item IN LISTS ARG_DEPENDS)
    if(TARGET ${item})
      list(APPEND target_depends ${item})
    else()
      list(APPEND file_depends ${item})
    endif()
  endforeach()

  set(prefix ${CMAKE_CURRENT_BINARY_DIR}/${target}/${target})
  add_custom_command(
    OUTPUT ${prefix}.cpp ${prefix}.S
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}
    COMMAND lexivane_asset_gen ${ARG_SOURCE_DIR} ${prefix} ${ARG_FUNCTION}
    DEPENDS lexivane_asset_gen ${file_depends} ${target_depends}
    COMMENT "Packing ${ARG_SOURCE_DIR} into ${target}"
    VERBATIM)

  add_library(${target} OBJECT ${prefix}.cpp ${prefix}.S)
  # The assembler file pulls in <prefix>.<hash>.bin; its text names the hash,
  # so a new blob always comes with a changed assembler file.
  target_link_libraries(${target} PUBLIC lexivane_content PRIVATE lexivane_warnings)
  if(target_depends)
    add_dependencies(${target} ${target_depends})
  endif()
endfunction()
