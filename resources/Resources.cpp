// Anchor of the resource library: the string tables are attached to it as Qt resources.
namespace vitm_resources_anchor {
int linked = 1;
}
