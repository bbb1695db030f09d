#!/usr/bin/env bash
# scripts/run with arguments it does not take prints its usage and stops before it installs or
# builds anything: it exits with 2, and all it writes is the usage (each line as the script's
# header has it), never a line of setup or build output.
set -u
run="$1/scripts/run"
failed=0
for arguments in "--bogus" "--script" "--script a b" "extra words" "--web --bogus" \
  "--web --port x" "--wayland extra"; do
  # shellcheck disable=SC2086  # the words are the arguments
  errors="$("$run" $arguments 2>&1 >/dev/null </dev/null)"
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "scripts/run $arguments: exit status $status, not 2" >&2
    failed=1
  fi
  [ "$(head -n 1 <<<"$errors")" = "Usage:" ] || {
    echo "scripts/run $arguments: no usage first:" >&2
    echo "$errors" >&2
    failed=1
  }
  while IFS= read -r line; do
    [ -z "$line" ] || [ "$line" = "Usage:" ] || grep -qxF "# $line" "$run" || {
      echo "scripts/run $arguments: wrote more than its usage: $line" >&2
      failed=1
      break
    }
  done <<<"$errors"
done
exit "$failed"
