# cmake -DFROM=<folder> -DTO=<folder> -DLIST=<file> -P OrkaMenusPublish.cmake
# Copies every menu file a compilation made in FROM into TO (a file that did
# not change keeps its time) and writes their paths below TO, one a line, into
# LIST: what a packer takes, whatever else TO holds from earlier builds.
file(GLOB_RECURSE made LIST_DIRECTORIES false RELATIVE "${FROM}" "${FROM}/*")
list(SORT made)
foreach(file IN LISTS made)
  get_filename_component(below "${TO}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${below}")
  file(COPY_FILE "${FROM}/${file}" "${TO}/${file}" ONLY_IF_DIFFERENT)
endforeach()
list(JOIN made "\n" text)
file(WRITE "${LIST}.part" "${text}\n")
file(RENAME "${LIST}.part" "${LIST}")
