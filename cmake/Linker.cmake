# The LLVM linker when the machine has it (scripts/setup-deps installs it): it
# links our debug-info-heavy test programs several times faster than the
# default one. Configure with -DRIDGELINE_LLD=OFF to link with the default.
find_program(RIDGELINE_LLD_PROGRAM ld.lld)
option(RIDGELINE_LLD "Link with ld.lld when it is installed" ON)
if(RIDGELINE_LLD AND RIDGELINE_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()
