# Sourced by the scripts: takes a leading "-j N" (or "-jN") off the arguments into $jobs,
# the number of parallel jobs (default: every core).
jobs=$(nproc)
case "${1:-}" in
  -j) jobs=${2:-}; shift 2 || shift ;;
  -j*) jobs=${1#-j}; shift ;;
esac
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "scripts/$(basename "$0"): -j takes a number of jobs" >&2
  exit 2
fi
