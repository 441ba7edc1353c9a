# Sourced by the test command: makes sure a Firebird 3 server listens on
# 127.0.0.1:3050 for the server tests and exports what they need to reach it.
# A server this script started is stopped when the calling shell exits.

fb_port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

orvela_start_fbserver() {
  local pwfile=/etc/firebird/3.0/SYSDBA.password
  if [ ! -r "$pwfile" ]; then
    echo "Firebird sunucusu testleri atlanıyor: $pwfile okunamıyor." >&2
    return 0
  fi
  if ! fb_port_open; then
    if [ ! -x /usr/sbin/firebird ]; then
      echo "Firebird sunucusu bulunamadı; sunucu testleri atlanıyor." >&2
      return 0
    fi
    # -d keeps the server on the standard files it is given. Without it the
    # server closes them, and the restore engine's console prompt for a
    # backup cut short lands in whatever file then holds descriptor 1 (seen:
    # the server's own security database), so tests of damaged backups would
    # wreck the server.
    /usr/sbin/firebird -d </dev/null >"${TMPDIR:-/tmp}/orvela-fbserver.log" 2>&1 &
    ORVELA_FBSERVER_PID=$!
    trap 'kill "$ORVELA_FBSERVER_PID" 2>/dev/null; wait "$ORVELA_FBSERVER_PID" 2>/dev/null' EXIT
    for _ in $(seq 1 50); do fb_port_open && break; sleep 0.1; done
    if ! fb_port_open; then
      echo "Firebird sunucusu başlatılamadı; sunucu testleri atlanıyor." >&2
      return 0
    fi
  fi
  # The package writes the generated SYSDBA password here as shell assignments.
  local ISC_PASSWORD=""
  # shellcheck disable=SC1090
  . "$pwfile"
  export ORVELA_TEST_SERVER=127.0.0.1
  export ORVELA_TEST_DBPASSWORD="$ISC_PASSWORD"
}
