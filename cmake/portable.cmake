# What is portable is said by the folders: a feature's folder builds its
# portable library, and its win/ subfolder the part that needs Windows, as the
# layer in win/ does. A portable target must build without Windows, so
#
#   zentab_portable(target)
#
# fails the configure when the target links a target defined in a win/ folder
# (the layer or any feature's Windows part), directly or through others, or
# when one of its sources, or a project header they include, includes a win/
# header. And the layer, declared with
#
#   zentab_layer(target ON portable-target...)
#
# may link only the portable targets it names, and include only its own
# headers and theirs: it stands on those and under every Windows part. The
# checks run once the whole project is read, when every link is known.

# Whether `target` is defined in a win/ folder of the project.
function(_zentab_is_windows_part target result)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
  if("/${relative}/" MATCHES "/win/")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The project's targets that `target` links, directly or not, each as the
# chain that reaches it ("a -> b -> c"), in `result`.
function(_zentab_linked_targets target result)
  set(chains "")
  set(seen ${target})
  set(queue ${target})
  string(MAKE_C_IDENTIFIER "${target}" key)
  set(chain_of_${key} ${target})
  while(queue)
    list(POP_FRONT queue current)
    string(MAKE_C_IDENTIFIER "${current}" current_key)
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      # $<LINK_ONLY:x> and the like name their target inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET ${link} OR link IN_LIST seen)
        continue()
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        continue()
      endif()
      list(APPEND seen ${link})
      list(APPEND queue ${link})
      string(MAKE_C_IDENTIFIER "${link}" key)
      set(chain_of_${key} "${chain_of_${current_key}} -> ${link}")
      list(APPEND chains "${chain_of_${key}}")
    endforeach()
  endwhile()
  set(${result} "${chains}" PARENT_SCOPE)
endfunction()

# Fails if `file`, or a project header it includes, includes a header whose
# path, as written or as the project's file it names, with a "/" put first,
# matches `forbidden`, or a project header whose path does not match
# `allowed`; `rule` says why. `visited` names the variable that holds the
# files already read.
function(_zentab_check_includes target file forbidden allowed rule visited)
  get_filename_component(dir ${file} DIRECTORY)
  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    if("/${header}" MATCHES "${forbidden}")
      message(FATAL_ERROR "${target}: ${shown} includes ${header}. ${rule}")
    endif()
    foreach(candidate ${dir}/${header} ${PROJECT_SOURCE_DIR}/${header})
      if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
        get_filename_component(candidate ${candidate} REALPATH)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${candidate})
        if("/${relative}" MATCHES "${forbidden}" OR NOT "/${relative}" MATCHES "${allowed}")
          message(FATAL_ERROR "${target}: ${shown} includes ${relative}. ${rule}")
        endif()
        if(NOT candidate IN_LIST ${visited})
          list(APPEND ${visited} ${candidate})
          _zentab_check_includes(${target} ${candidate} "${forbidden}" "${allowed}" "${rule}"
                                 ${visited})
        endif()
        break()
      endif()
    endforeach()
  endforeach()
  set(${visited} ${${visited}} PARENT_SCOPE)
endfunction()

# The includes of every source of `target` (see above).
function(_zentab_check_sources target forbidden allowed)
  string(CONCAT rule ${ARGN})
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(visited "")
  foreach(source ${sources})
    # Generator expressions, and the tables generated at build time (not
    # there yet), are left out.
    if(source MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${source})
      set(source ${dir}/${source})
    endif()
    if(EXISTS ${source})
      _zentab_check_includes(${target} ${source} "${forbidden}" "${allowed}" "${rule}" visited)
    endif()
  endforeach()
endfunction()

function(_zentab_check_portable target)
  _zentab_is_windows_part(${target} windows)
  if(windows)
    message(FATAL_ERROR "${target} is declared portable but is defined in a win/ folder")
  endif()
  _zentab_linked_targets(${target} chains)
  foreach(chain ${chains})
    string(REGEX REPLACE "^.* -> " "" linked "${chain}")
    _zentab_is_windows_part(${linked} windows)
    if(windows)
      message(FATAL_ERROR "${target} is portable, but it links ${linked}, a Windows part "
                          "(${chain}). A portable target may link only portable ones.")
    endif()
  endforeach()
  _zentab_check_sources(${target} "/win/" "."
    "${target} is portable, and that is a header of a win/ folder: move the code "
    "that needs it into a win/ folder, or what it needs out of one.")
endfunction()

function(_zentab_check_layer target)
  get_property(uses GLOBAL PROPERTY ZENTAB_LAYER_USES_${target})
  list(JOIN uses ", " named)
  _zentab_linked_targets(${target} chains)
  foreach(chain ${chains})
    string(REGEX REPLACE "^.* -> " "" linked "${chain}")
    if(NOT linked IN_LIST uses)
      message(FATAL_ERROR "${target} is the layer, but it links ${linked} (${chain}). "
                          "It stands on ${named} only.")
    endif()
  endforeach()
  # Its own headers and those of the targets it stands on.
  set(folders "")
  foreach(folder_of ${target} ${uses})
    get_target_property(folder ${folder_of} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    list(APPEND folders /${folder})
  endforeach()
  list(JOIN folders "|" alternatives)
  _zentab_check_sources(${target} "/[^/]+/win/" "^(${alternatives})/"
    "${target} is the layer, under every Windows part: it includes only its own "
    "headers and those of ${named}.")
endfunction()

function(_zentab_check_every_target)
  get_property(portable GLOBAL PROPERTY ZENTAB_PORTABLE_TARGETS)
  foreach(target ${portable})
    _zentab_check_portable(${target})
  endforeach()
  get_property(layers GLOBAL PROPERTY ZENTAB_LAYER_TARGETS)
  foreach(target ${layers})
    _zentab_check_layer(${target})
  endforeach()
endfunction()

function(zentab_portable target)
  set_property(GLOBAL APPEND PROPERTY ZENTAB_PORTABLE_TARGETS ${target})
endfunction()

function(zentab_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" ON)
  set_property(GLOBAL APPEND PROPERTY ZENTAB_LAYER_TARGETS ${target})
  set_property(GLOBAL PROPERTY ZENTAB_LAYER_USES_${target} ${arg_ON})
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _zentab_check_every_target)
