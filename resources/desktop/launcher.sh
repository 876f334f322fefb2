#!/bin/sh
# Starts the installed program named like this command (quelvo2016 or BackupRestore)
# in the office's working folder: $QUELVO_WORKDIR, or Quelvo2016 in the user's home.
# The folder holds the database and the documents: only its owner may read it.
set -e
program="/usr/lib/quelvo2016/$(basename "$0")"
folder="${QUELVO_WORKDIR:-$HOME/Quelvo2016}"
if [ ! -d "$folder" ]; then
  (umask 077 && mkdir -p "$folder")
fi
cd "$folder"
exec "$program" "$@"
