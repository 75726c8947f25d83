# Sourced by the scripts that need a private X server.
#
# StartXvfb FOLDER: starts Xvfb, its log in FOLDER; sets XVFB_PID and
# XVFB_DISPLAY (":N"), or prints the log and returns 1. The server picks a free
# display itself (-displayfd), so X servers starting at the same time do not
# race for one; -noreset keeps it up when its last client leaves, which
# happens between two runs.
StartXvfb() {
  local folder=$1 number=""
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" \
    >"$folder/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 600); do
    read -r number 2>/dev/null <"$folder/display" && break
    sleep 0.05
  done
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$folder/xvfb.log" >&2
    kill "$XVFB_PID" 2>/dev/null || true
    return 1
  fi
  XVFB_DISPLAY=":$number"
}
