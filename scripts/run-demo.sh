#!/usr/bin/env bash
set -euo pipefail
echo "GrantGrid: the main window is not built yet; 'bash scripts/test.sh' runs what exists." >&2
exit 1
