#!/usr/bin/env bash
# Runs lintian on the package made by deb_build_test.sh and fails on any error;
# every tag it reports is shown.
# Usage: lintian_test.sh OUT_DIR
set -euo pipefail
deb=$(ls "$1"/lexivane_*.deb)
status=0
lintian --fail-on error --display-info "$deb" || status=$?
echo "lintian exit status $status"
exit "$status"
