#!/usr/bin/env bash
# What the programs' build uses comes from packages that installing
# packages.txt brings, on a machine that had only what every Debian has:
# the sources are configured as ./run.sh configures them, with the tests and
# benchmarks off, into a scratch folder, and every file outside the sources and
# that folder which the configure read (CMake's own modules, the libraries'
# package files) or which the build runs, compiles against or links (the
# compilers and tools, header folders, libraries, the programs the install
# runs) must belong to a package the list names, one that those depend on, or
# one every Debian has. A file no package installs fails too: a fresh machine
# would not have it.
# usage: check_run_packages.sh [--without PACKAGE]
#   --without: checks the list as though it lacked PACKAGE (the check's own test)
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
source "$source_root/scripts/setup.sh"
list="$source_root/packages.txt"
without=
if [ "${1:-}" = --without ]; then without=$2; fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/mogu-run-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The default generator and compiler, as on a machine where nothing chose others.
env -u CXX -u CC cmake -S "$source_root" -B "$scratch/build" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOGU_BUILD_TESTS=OFF -DMOGU_BUILD_BENCH=OFF \
    >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }

# The paths in what the configure wrote: the files it read (Makefile.cmake),
# the commands and dependencies of each target (build.make), its flags and
# header folders (flags.make), its link line (link.txt), the code generators
# (AutogenInfo.json), the install scripts, and the make program.
{
    find "$scratch/build" \( -path "$scratch/build/CMakeFiles/Makefile.cmake" -o -name build.make -o -name flags.make \
        -o -name link.txt -o -name AutogenInfo.json -o -name cmake_install.cmake \) -print0 |
        xargs -0 grep -ohE '(^|[ "=;])/[^ "=;:,()\\]+' | sed 's/^[ "=;]//'
    sed -n 's/^CMAKE_MAKE_PROGRAM:FILEPATH=//p' "$scratch/build/CMakeCache.txt"
} | sort -u | while read -r path; do
    case $path in "$source_root" | "$source_root"/* | "$scratch"/*) continue ;; esac
    [ -e "$path" ] && echo "$path"
done >"$scratch/used"

# Who owns each path: dpkg knows a file by the path its package ships, so a
# path it does not know is asked for with or without /usr in front (merged
# /usr), then as the file it leads to (/usr/bin/c++ is a chain of links).
# owners: "PATH<TAB>PKG, PKG", by the first of those names that dpkg knows.
while read -r path; do
    real=$(readlink -f "$path")
    for name in "$path" "$real"; do
        printf '%s\t%s\n' "$path" "$name"
        case $name in
        /usr/bin/* | /usr/sbin/* | /usr/lib/* | /usr/lib64/*) printf '%s\t%s\n' "$path" "${name#/usr}" ;;
        /bin/* | /sbin/* | /lib/* | /lib64/*) printf '%s\t%s\n' "$path" "/usr$name" ;;
        esac
    done
done <"$scratch/used" >"$scratch/names"
cut -f2 "$scratch/names" | sort -u | xargs -d '\n' dpkg-query -S 2>/dev/null |
    grep -v -e '^diversion by' -e '^local diversion' | sed -n 's|^\(.*\): \(/.*\)$|\2\t\1|p' >"$scratch/dpkg" || true
awk -F'\t' 'NR == FNR { owners[$1] = $2; next }
            !($1 in found) && ($2 in owners) { found[$1] = 1; print $1 "\t" owners[$2] }' "$scratch/dpkg" "$scratch/names" |
    sort >"$scratch/owners"

# What installing the list brings: the packages it names and those every
# Debian has (Essential or required), with what they depend on as installed
# here; of a dependency's alternatives, the first one installed, as apt takes.
{
    listed_packages "$list" | grep -vxF -- "${without:-}" || true
    dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Essential} ${Priority}\n' |
        awk '$1 ~ /^ii/ && ($3 == "yes" || $4 == "required") { print $2 }'
} >"$scratch/roots"
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
    awk -F'\t' '
    FILENAME == ARGV[1] { if (!($0 in seen)) { seen[$0] = 1; queue[++n] = $0 }; next }
    $1 ~ /^ii/ {
        installed[$2] = 1
        depends[$2] = $4
        k = split($3, provided, ", *")
        for (i = 1; i <= k; i++) {
            sub(/[ :].*/, "", provided[i])
            if (provided[i] != "" && !(provided[i] in provider)) provider[provided[i]] = $2
        }
    }
    END {
        for (head = 1; head <= n; head++) {
            m = split(depends[queue[head]], groups, ", *")
            for (g = 1; g <= m; g++) {
                k = split(groups[g], alternatives, " *[|] *")
                for (a = 1; a <= k; a++) {
                    name = alternatives[a]
                    sub(/^ +/, "", name)
                    sub(/[ (:].*/, "", name)
                    pick = (name in installed) ? name : provider[name]
                    if (pick == "") continue
                    if (!(pick in seen)) { seen[pick] = 1; queue[++n] = pick }
                    break
                }
            }
        }
        for (pkg in seen) if (pkg in installed) print pkg
    }' "$scratch/roots" - | sort >"$scratch/brought"

# A file is covered when one of its owners is brought; a folder (of headers,
# say) when any package that has files in it is; a folder no package owns
# (the compiler's /usr/local/include) holds nothing the build takes.
missing=()
while IFS=$'\t' read -r path owners; do
    covered=false
    for pkg in ${owners//,/ }; do
        grep -qxF "${pkg%%:*}" "$scratch/brought" && { covered=true; break; }
    done
    $covered || missing+=("$owners: $path")
done < <(join -t$'\t' -a1 "$scratch/used" "$scratch/owners" |
         while IFS=$'\t' read -r path owners; do
             if [ -n "$owners" ]; then printf '%s\t%s\n' "$path" "$owners"
             elif [ ! -d "$path" ]; then printf '%s\t%s\n' "$path" "(no package)"; fi
         done)

name=$(basename "$list")
if [ ${#missing[@]} -gt 0 ]; then
    echo "run_packages: FAILED, the programs' build uses what installing $name${without:+ without $without} does not bring:"
    printf '  %s\n' "${missing[@]}"
    echo "Add the package that owns each to $name; a file that no package owns was put on this machine by hand."
    exit 1
fi
echo "run_packages: passed, the $(wc -l <"$scratch/used") files and folders the programs' build uses come with $name"
