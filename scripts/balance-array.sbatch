#!/bin/bash
# One task of a balance sweep as a Slurm job array: task K of N plays share K/N of the grid of
# seeds x policies into OUT/shard_K. When every task is done, join the shares:
#
#   sbatch --array=1-16 scripts/balance-array.sbatch OUT --policy active,idle,best --seeds 1..400 --days 60
#   kestrune-headless balance --merge OUT/shard_* --out OUT/all
#
# The arguments after OUT are the sweep's own (no --shard, --out or --jobs: the array sets them).
# The games of a task run side by side on the CPUs Slurm gave it (--cpus-per-task, one by
# default). KESTRUNE_HEADLESS names the program when it is not on the PATH.
#SBATCH --job-name=kestrune-balance
#SBATCH --cpus-per-task=1
#SBATCH --output=balance-%A_%a.log
set -euo pipefail
if [[ $# -lt 1 || -z ${SLURM_ARRAY_TASK_ID:-} ]]; then
  echo "balance-array.sbatch: run it as a job array: sbatch --array=1-N balance-array.sbatch OUT ARGS..." >&2
  exit 2
fi
out=$1
shift
tasks=${SLURM_ARRAY_TASK_COUNT:-$SLURM_ARRAY_TASK_MAX}
if [[ ${SLURM_ARRAY_TASK_MIN:-1} != 1 || $tasks != "${SLURM_ARRAY_TASK_MAX:-$tasks}" ]]; then
  echo "balance-array.sbatch: the array must be numbered 1-N (--array=1-$tasks)" >&2
  exit 2
fi
exec "${KESTRUNE_HEADLESS:-kestrune-headless}" balance "$@" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --shard "$SLURM_ARRAY_TASK_ID/$tasks" --out "$out/shard_$SLURM_ARRAY_TASK_ID"
