# Sourced by the walk benchmarks: builds a tree of bench/walk_tree_gen once
# and marks it done, with $generator set to the generator.
#
#   build_tree ROOT [GENERATOR ARGUMENTS]

build_tree() {
    local path=$1
    shift
    if [[ ! -f $path.done ]]; then
        rm -rf "$path"
        mkdir -p "$(dirname "$path")"
        echo "building the tree in $path ..." >&2
        "$generator" "$@" "$path" >&2
        touch "$path.done"
    fi
}
