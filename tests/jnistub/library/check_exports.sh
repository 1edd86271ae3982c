#!/usr/bin/env bash
# The game library exports its start hook and nothing else: check_exports.sh NM LIBRARY, where
# NM is the build's nm (a cross build's nm reads the target's library).
set -euo pipefail
nm_tool=$1
library=$2
exported=$("$nm_tool" -D --defined-only "$library" | awk '{print $NF}' | sort -u)
if [ "$exported" != "JNI_OnLoad" ]; then
  echo "$library exports more or other than JNI_OnLoad:" >&2
  echo "$exported" >&2
  exit 1
fi
echo "$library exports only JNI_OnLoad"
