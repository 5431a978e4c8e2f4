# What the seam probes share, read with ".": the compiler and its flags
# from the command line (COMPILER -IDIR... --, shifted off), and the headers
# the compiler reads for a file through whatever headers (the preprocessor's
# -MM list, not the includes written).
compiler=$1
shift
flags=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  flags="$flags $1"
  shift
done
shift

# The headers file $1 reads, one a line; on failure the compiler's message.
headers_read() {
  # shellcheck disable=SC2086
  listed=$(printf '#include "%s"\n' "$1" | "$compiler" -std=c++20 -x c++ -MM $flags - 2>&1) || {
    echo "$listed"
    return 1
  }
  echo "$listed" | tr ' \\' '\n\n' | grep -E '\.h$' || true
}

# The kit and its parts, by name: what neither the screens nor door/ may name.
kit_parts='Kit|KitOutput|KitInput|KitState|KitClock|StatusLine|LocalScreen|CallerLink|CallerKeys|ScreenRepaint|SysopLog'
