# The linker: lld where the toolchain has it, since it links a test program in half the time of
# the default one (and a build links a few dozen programs); the default linker otherwise.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" EV_HAVE_LLD)
if(EV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
