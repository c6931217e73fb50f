# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Run by cmake --install. Writes the desktop entry with Exec naming the launcher by its full path under
# the prefix being installed to, so that the menu starts this install's launcher whatever the PATH.
# Set by the caller: entry_source, entry_name, entry_dir, bin_dir (install folders, maybe relative).
foreach(dir entry_dir bin_dir)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(launcher "${bin_dir}/ithkuil-lookup")
# The desktop entry format wants an argument with reserved characters quoted, and \ " ` $ escaped.
if(launcher MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" launcher "${launcher}")
  set(launcher "\"${launcher}\"")
endif()
file(READ "${entry_source}" entry)
string(REPLACE "\nExec=ithkuil-lookup\n" "\nExec=${launcher}\n" entry "${entry}")
string(REPLACE "\nExec=ithkuil-lookup --gloss\n" "\nExec=${launcher} --gloss\n" entry "${entry}")
set(entry_file "$ENV{DESTDIR}${entry_dir}/${entry_name}")
message(STATUS "Installing: ${entry_file}")
file(WRITE "${entry_file}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry_dir}/${entry_name}")
