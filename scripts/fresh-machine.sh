#!/usr/bin/env bash
# Runs a command of the README's on a fresh Debian 12 or 13, the way a new user meets the project: a
# minimal root (debootstrap's minbase with ca-certificates, git, make and sudo; no compiler and
# no package lists), a clone of this repository's committed HEAD, and an ordinary user with
# passwordless sudo, the PATH a user has and no display. Prints how long each step took.
#
#   scripts/fresh-machine.sh [--suite bookworm|trixie] [--root] [--keep] [--env VAR=VALUE]... 'make test'
#
# --suite names the release: bookworm (Debian 12, the default) or trixie (Debian 13), read from
# the archive this machine's apt uses; --root runs the command as root instead; --keep keeps the root for a look afterwards;
# --env adds to the command's environment (DISPLAY=127.0.0.1:5 shows `make run` on an X server
# started on this machine with `Xvfb :5 -listen tcp -ac`). For people to run by hand, not part
# of the test suite. Needs root or sudo; installs debootstrap when it is missing. The minimal
# root is made once per release and kept as a tarball in FRESH_ROOT_CACHE.
set -euo pipefail

arguments=("$@")
as_root=0
keep=0
suite=bookworm
extra_env=()
while (($#)); do
    case $1 in
    --suite) suite=$2; shift ;;
    --root) as_root=1 ;;
    --keep) keep=1 ;;
    --env) extra_env+=("$2"); shift ;;
    -*) echo "fresh-machine: unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
    shift
done
(($# == 1)) || { sed -n '2,15p' "$0" >&2; exit 2; }
command=$1
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)

if [[ $(id -u) -ne 0 ]]; then
    exec sudo -- env "FRESH_ROOT_CACHE=${FRESH_ROOT_CACHE:-}" "$0" "${arguments[@]}"
fi

cache=${FRESH_ROOT_CACHE:-/var/tmp/mrizkovka-fresh-root-$suite.tar}
# This machine's release: its apt sources name the archive, which serves the other release too.
host_suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
started=$SECONDS
step_started=$SECONDS
step() {
    printf 'fresh-machine: %-44s %4d s\n' "$1" $((SECONDS - step_started)) >&2
    step_started=$SECONDS
}

# The archive this machine's apt uses for its own release, in one-line or deb822 sources.
archive() {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk -v suite="$host_suite" '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                                                if ($(i + 1) == suite) { print $i; exit } }'
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk -v suite="$host_suite" 'tolower($1) == "uris:" { uri = $2 }
                                    tolower($1) == "suites:" && (" " $0 " ") ~ (" " suite " ") { print uri; exit }'
}

if [[ ! -s "$cache" ]]; then
    command -v debootstrap >/dev/null ||
        { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; }
    mirror=$(archive | head -n 1)
    [[ -n "$mirror" ]] || { echo "fresh-machine: no $host_suite archive in this machine's apt sources" >&2; exit 1; }
    build=$(mktemp -d)
    debootstrap --variant=minbase --include=ca-certificates,git,make,sudo "$suite" "$build" "$mirror" >/dev/null
    # This machine's sources, for the root's release (bookworm-updates becomes trixie-updates).
    for source in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        if [[ -f $source ]]; then sed "s/\b$host_suite\b/$suite/g" "$source" >"$build$source"; fi
    done
    rm -rf "$build/var/lib/apt/lists/"* # a fresh machine has no package lists
    tar --numeric-owner -cf "$cache" -C "$build" .
    rm -rf --one-file-system "$build"
    step "made the minimal $suite root"
fi

root=$(mktemp -d /var/tmp/fresh-machine.XXXXXX)
cleanup() {
    local status=$?
    local process inside
    for process in /proc/[0-9]*; do # what the command left running in the root
        inside=$(readlink "$process/root" 2>/dev/null) || continue
        [[ $inside == "$root" || $inside == "$root"/* ]] && kill -KILL "${process#/proc/}" 2>/dev/null
    done
    sleep 1
    for mount in $(awk -v r="$root" 'index($5, r) == 1 { print $5 }' /proc/self/mountinfo | sort -r); do
        umount "$mount" 2>/dev/null || umount -l "$mount"
    done
    if ((keep)); then echo "fresh-machine: kept $root" >&2; else rm -rf --one-file-system "$root"; fi
    exit "$status"
}
trap cleanup EXIT
tar --numeric-owner -xpf "$cache" -C "$root"
chmod 755 "$root" # mktemp's folder is the root's /: everyone walks through it
for dir in proc sys dev dev/pts; do mount --bind "/$dir" "$root/$dir"; done
mount -t tmpfs tmpfs "$root/dev/shm"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" >"$root/etc/hosts"
chroot "$root" /usr/sbin/useradd --create-home --shell /bin/bash user
echo 'user ALL=(ALL:ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/user"
step "unpacked a fresh root with user 'user'"

git -c safe.directory='*' clone --quiet --no-local "$repo" "$root/home/user/project"
chroot "$root" chown -R user:user /home/user
step "cloned HEAD $(git -C "$repo" rev-parse --short HEAD)"
[[ -z "$(git -C "$repo" status --porcelain)" ]] || echo "fresh-machine: uncommitted changes are not in the clone" >&2

if ((as_root)); then
    environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
    become=()
else
    # A user's PATH on Debian: no /usr/sbin, no /sbin.
    environment=(HOME=/home/user USER=user LOGNAME=user PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games)
    become=(/usr/bin/setpriv --reuid=user --regid=user --init-groups --)
fi
echo "fresh-machine: running as $( ((as_root)) && echo root || echo user): $command" >&2
status=0
chroot "$root" /usr/bin/env -i -C /home/user/project "${environment[@]}" TERM=dumb "${extra_env[@]}" \
    "${become[@]}" /bin/bash -lc "$command" </dev/null || status=$?
step "ran '$command' (exit status $status)"
printf 'fresh-machine: %-44s %4d s; the root holds %s\n' "all" $((SECONDS - started)) \
    "$(du -sh --one-file-system "$root" | cut -f1)" >&2
exit "$status"
